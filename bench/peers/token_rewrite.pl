# Token rewrite: three whole words become <b>WORD</b>, the rest is copied.
my %rewrite = (alpha => '<b>ALPHA</b>', beta => '<b>BETA</b>', gamma => '<b>GAMMA</b>');
while (<STDIN>) {
  s/\b(alpha|beta|gamma)\b/$rewrite{$1}/g;
  print;
}
