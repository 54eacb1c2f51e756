# Light markup to HTML: "# " and "## " headings, paragraphs separated by
# blank lines, *emphasis* inside a line.
my $in_para = 0;
while (my $line = <STDIN>) {
  chomp $line;
  if ($line eq '') {
    print "</p>\n" if $in_para;
    $in_para = 0;
    print "\n";
    next;
  }
  if (!$in_para && $line =~ s/^(##?) //) {
    my $level = length $1;
    print "<h$level>$line</h$level>\n";
    next;
  }
  $line =~ s{\*([^*\n]*)\*}{<em>$1</em>}g;
  print $in_para ? "\n$line" : "<p>$line";
  $in_para = 1;
}
print "</p>\n" if $in_para;
