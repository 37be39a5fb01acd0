local a, i = {}, 0
while i < 1000000 do
  a[#a + 1] = i
  i = i + 1
end
local s = 0
i = 0
while i < 1000000 do
  s = (s + a[i + 1]) % 1000003
  i = i + 1
end
print(#a, s)
