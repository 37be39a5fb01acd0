local i, s = 0, 0
while i < 500000 do
  local p = {}
  p.x = i
  p.y = i * 2
  s = (s + p.x + p.y) % 1000003
  i = i + 1
end
print(s)
