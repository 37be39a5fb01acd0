local function f(x) return x * x * 0.75 + x / 3.0 + 0.5 end
local n = 2000000
local h = 1.0 / n
local s, i = 0.0, 0
while i < n do
  s = s + f((i + 0.5) * h) * h
  i = i + 1
end
print(math.floor(s * 1000000))
