local function plus(a, b) return a + b end
local i, s = 0, 0
while i < 3000000 do
  s = plus(s, 1)
  i = i + 1
end
print(s)
