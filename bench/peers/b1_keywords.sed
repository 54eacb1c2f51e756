# Keyword rewrite: each of twenty whole words becomes <b>WORD</b>.
s/\<\(and\|or\|not\|if\|then\|else\|while\|for\|with\|from\|into\|over\|under\|after\|before\|when\|where\|which\|because\|until\)\>/<b>\U\1\E<\/b>/g
