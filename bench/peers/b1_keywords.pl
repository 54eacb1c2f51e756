# Keyword rewrite: each of twenty whole words becomes <b>WORD</b>.
while (<STDIN>) {
  s/\b(and|or|not|if|then|else|while|for|with|from|into|over|under|after|before|when|where|which|because|until)\b/<b>\U$1\E<\/b>/g;
  print;
}
