# Makes the licence's two installed forms from its text: "zxfxplg1.txt" with Windows line
# ends (the installer's licence page shows the same text from its resource) and the page
# "license.htm", one paragraph per paragraph of the text.
# Usage: cmake -DTEXT=license.txt -DOUTPUT=folder -P licence.cmake
file(READ ${TEXT} text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" "\r\n" windows "${text}")
file(WRITE ${OUTPUT}/zxfxplg1.txt "${windows}")

string(REPLACE "&" "&amp;" html "${text}")
string(REPLACE "<" "&lt;" html "${html}")
string(REPLACE ">" "&gt;" html "${html}")
string(REGEX REPLACE "\n+$" "" html "${html}")
string(FIND "${html}" "\n\n" heading_end)
string(SUBSTRING "${html}" 0 ${heading_end} heading)
string(SUBSTRING "${html}" ${heading_end} -1 body)
string(REPLACE "\n\n" "</p>\n\n<p>" body "${body}")
string(REGEX REPLACE "^</p>" "" body "${body}")
set(html "<h1>${heading}</h1>${body}")
file(WRITE ${OUTPUT}/license.htm "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"windows-1252\">
<title>Zentrix #1 Plugin - License Agreement</title>
<style>
body { font-family: Arial, Helvetica, sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em; color: #1c2430; line-height: 1.5; }
h1 { font-size: 1.4em; color: #0a2856; }
</style>
</head>
<body>
${html}</p>
</body>
</html>
")
