local t, i = '', 0
while i < 100000 do
  t = t .. 'abc'
  i = i + 1
end
print(#t)
