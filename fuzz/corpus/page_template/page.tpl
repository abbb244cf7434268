<html>
<head><title><$Page title></title></head>
<body bgcolor="<$Colour>">
<h1><$Page title></h1>
<img src="<:Pictures|*.gif;*.jpg|All files|*.*||>">
<p>Text with café and a tab	here, <$></p>
<$Unclosed
</body></html>
