# Token rewrite: three whole words become <b>WORD</b>, the rest is copied.
s/\balpha\b/<b>ALPHA<\/b>/g
s/\bbeta\b/<b>BETA<\/b>/g
s/\bgamma\b/<b>GAMMA<\/b>/g
