// The runtime library exports exactly its two entry points: read from the dynamic symbol
// table of the file itself.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Names of the defined global and weak symbols of an ELF64 file's dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const char* path) {
  // The whole file is read into memory, so every later offset is checked against bytes.size()
  // rather than seeking.
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  // A file too short for an ELF header yields an empty set, which fails the comparison instead of
  // reading past the buffer.
  if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  // A section header that would lie past the end comes back zero-filled, so its type reads as
  // SHT_NULL and is skipped.
  auto section = [&](size_t index) {
    Elf64_Shdr s{};
    size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
    return s;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    // For a dynamic symbol table, sh_link is the index of the string table that holds its names.
    Elf64_Shdr strings = section(symbols.sh_link);
    // Index 0 is the reserved null symbol, so the scan starts at 1.
    for (size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      size_t at = symbols.sh_offset + k * sizeof sym;
      if (at + sizeof sym > bytes.size()) break;
      std::memcpy(&sym, bytes.data() + at, sizeof sym);
      int binding = ELF64_ST_BIND(sym.st_info);
      // Imported symbols (SHN_UNDEF) and local bindings are not exports.
      if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      size_t nameAt = strings.sh_offset + sym.st_name;
      if (nameAt < bytes.size()) names.insert(bytes.data() + nameAt);
    }
  }
  return names;
}

TEST(RuntimeExports, ExactlyTheTwoEntryPoints) {
  EXPECT_EQ(definedDynamicSymbols(YUB_RUNTIME_LIBRARY),
            (std::set<std::string>{"YUB_freeRuntime", "YUB_getObjPtr_Runtime"}));
}

}  // namespace
