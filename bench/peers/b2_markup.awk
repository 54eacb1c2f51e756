# Light markup to HTML: "# " and "## " headings, paragraphs separated by
# blank lines, *emphasis* inside a line.
$0 == "" {
  if (in_para) printf "</p>\n"
  in_para = 0
  printf "\n"
  next
}
!in_para && /^##? / {
  level = index($0, " ") - 1
  printf "<h%d>%s</h%d>\n", level, substr($0, level + 2), level
  next
}
{
  line = gensub(/\*([^*]*)\*/, "<em>\\1</em>", "g")
  if (in_para) printf "\n%s", line
  else printf "<p>%s", line
  in_para = 1
}
END { if (in_para) printf "</p>\n" }
