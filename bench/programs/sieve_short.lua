local n = 2000000
local flags, i = {}, 0
while i < n do
  flags[i] = 1
  i = i + 1
end
local count = 0
i = 2
while i < n do
  if flags[i] == 1 then
    count = count + 1
    local j = i * i
    while i <= 1414 and j < n do
      flags[j] = 0
      j = j + i
    end
  end
  i = i + 1
end
print(count)
