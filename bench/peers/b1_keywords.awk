# Keyword rewrite: each of twenty whole words becomes <b>WORD</b>.
{
  gsub(/\<and\>/, "<b>AND</b>"); gsub(/\<or\>/, "<b>OR</b>")
  gsub(/\<not\>/, "<b>NOT</b>"); gsub(/\<if\>/, "<b>IF</b>")
  gsub(/\<then\>/, "<b>THEN</b>"); gsub(/\<else\>/, "<b>ELSE</b>")
  gsub(/\<while\>/, "<b>WHILE</b>"); gsub(/\<for\>/, "<b>FOR</b>")
  gsub(/\<with\>/, "<b>WITH</b>"); gsub(/\<from\>/, "<b>FROM</b>")
  gsub(/\<into\>/, "<b>INTO</b>"); gsub(/\<over\>/, "<b>OVER</b>")
  gsub(/\<under\>/, "<b>UNDER</b>"); gsub(/\<after\>/, "<b>AFTER</b>")
  gsub(/\<before\>/, "<b>BEFORE</b>"); gsub(/\<when\>/, "<b>WHEN</b>")
  gsub(/\<where\>/, "<b>WHERE</b>"); gsub(/\<which\>/, "<b>WHICH</b>")
  gsub(/\<because\>/, "<b>BECAUSE</b>"); gsub(/\<until\>/, "<b>UNTIL</b>")
  print
}
