// Reading .xlsx workbooks: the package's relationships lead to the workbook part, its
// sheets, shared strings and styles; each worksheet's cells are streamed with Qt's XML
// reader. Formulas give their cached values.
#include <unzip.h>

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/numtext.h"
#include "util/files/zip_descriptor.h"
#include "util/workbooks/cell_text.h"
#include "util/workbooks/workbook.h"

namespace util::workbook {
namespace {

// The largest part read from the archive: far beyond any real sheet, small enough that a
// ZIP bomb cannot exhaust memory.
constexpr uint64_t kMaxPartBytes = 512ull << 20;

// One part of the package, inflated as the XML reader asks for it (a QIODevice read in
// pieces), so that a sheet of hundreds of megabytes is never held whole. Every byte it gives
// counts against the read's bound (ReadWork): once that says stop, the part ends early and
// the XML reader reports a document that ends too soon.
class PartStream : public QIODevice {
public:
  PartStream(unzFile zip, ReadWork& work) : zip_(zip), work_(work) {}
  ~PartStream() override { finish(); }

  // Opens the part; false when it is missing, damaged or declares more than kMaxPartBytes.
  bool openPart(const std::string& name) {
    if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMaxPartBytes || unzOpenCurrentFile(zip_) != UNZ_OK)
      return false;
    entryOpen_ = true;
    // Unbuffered: the reader asks for bytes as it needs them (a buffered sequential device
    // reports its end after the first buffer of a long part).
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  // Ends the part: true when it was read to its end intact (its CRC checked) within the
  // read's bound.
  bool finish() {
    if (!entryOpen_) return false;
    entryOpen_ = false;
    const bool crcOk = unzCloseCurrentFile(zip_) == UNZ_OK;
    return crcOk && ended_ && !failed_;
  }

  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* into, qint64 most) override {
    if (failed_ || ended_) return -1;
    const int n = unzReadCurrentFile(zip_, into, static_cast<unsigned>(std::min<qint64>(most, 1 << 20)));
    if (n == 0) {
      ended_ = true;
      return -1;
    }
    given_ += static_cast<uint64_t>(std::max(n, 0));
    if (n < 0 || given_ > kMaxPartBytes || !work_.take(n)) {
      failed_ = true;
      return -1;
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  unzFile zip_;
  ReadWork& work_;
  uint64_t given_ = 0;
  bool entryOpen_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

class Package {
public:
  Package(const int& fd, ReadWork& work) : zip_(zipfd::openArchive(&fd)), work_(work) {}
  ~Package() {
    if (zip_) unzClose(zip_);
  }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  bool isOpen() const { return zip_ != nullptr; }

  // Parses a part by name (without a leading "/", compared without regard to case as
  // package part names are): parse(reader) runs with an XML reader on its bytes. False when
  // the part is missing, damaged, too large, passes the read's bound, is stopped, or parse
  // answers false.
  template <typename Parse>
  bool parsePart(std::string name, Parse&& parse) {
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    PartStream stream(zip_, work_);
    if (!stream.openPart(name)) return false;
    QXmlStreamReader xml(&stream);
    if (!parse(xml) || xml.hasError()) return false;
    // What follows the document is read through, so that the CRC is checked on the whole.
    char rest[4096];
    while (stream.read(rest, sizeof rest) > 0) {
    }
    return stream.finish();
  }

  // The size a part declares inflated; 0 when it is missing.
  uint64_t declaredSize(std::string name) {
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    unz_file_info64 info{};
    if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return 0;
    return info.uncompressed_size;
  }

private:
  unzFile zip_;
  ReadWork& work_;
};

// A target of a relationship, as a part name, relative to the folder of the part whose
// relationships name it.
std::string resolveTarget(const std::string& folder, std::string target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  std::string whole = folder + target;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    std::string piece = whole.substr(start, end - start);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string folderOf(const std::string& partName) {
  std::size_t slash = partName.rfind('/');
  return slash == std::string::npos ? "" : partName.substr(0, slash + 1);
}

// The relationships file of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string relationshipsOf(const std::string& partName) {
  std::string folder = folderOf(partName);
  return folder + "_rels/" + partName.substr(folder.size()) + ".rels";
}

struct Relationship {
  std::string type;    // the last segment of the type URI ("worksheet", "sharedStrings")
  std::string target;  // a part name
};

std::string attribute(const QXmlStreamReader& xml, const char* name) {
  return xml.attributes().value(QLatin1String(name)).toString().toStdString();
}

// A relationship id attribute ("r:id"): in the relationships namespace, whatever prefix.
std::string relationshipId(const QXmlStreamReader& xml) {
  for (const QXmlStreamAttribute& a : xml.attributes())
    if (a.name() == u"id" && !a.namespaceUri().isEmpty()) return a.value().toString().toStdString();
  return std::string();
}

std::map<std::string, Relationship> readRelationships(Package& package, const std::string& partName) {
  std::map<std::string, Relationship> out;
  package.parsePart(relationshipsOf(partName), [&](QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement() || xml.name() != u"Relationship") continue;
      if (attribute(xml, "TargetMode") == "External") continue;
      std::string type = attribute(xml, "Type");
      type = type.substr(type.rfind('/') + 1);
      out[attribute(xml, "Id")] = {type, resolveTarget(folderOf(partName), attribute(xml, "Target"))};
    }
    return true;
  });
  return out;
}

// Text with the package's escapes for characters XML cannot hold ("_x000D_") decoded.
std::string decodeEscapes(const QString& text) {
  if (!text.contains(u"_x")) return text.toStdString();
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
      bool ok = false;
      uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        out += QChar(static_cast<char16_t>(code));
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out.toStdString();
}

// The text of a string item (<si> or <is>): its <t> elements, phonetic runs left out.
QString stringItemText(QXmlStreamReader& xml) {
  QString text;
  const QString end = xml.name().toString();
  int phonetic = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") ++phonetic;
      else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText();
    } else if (xml.isEndElement()) {
      if (xml.name() == u"rPh") --phonetic;
      else if (xml.name() == end) break;
    }
  }
  return text;
}

std::vector<std::string> readSharedStrings(Package& package, const std::string& partName) {
  std::vector<std::string> strings;
  package.parsePart(partName, [&](QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"si") strings.push_back(decodeEscapes(stringItemText(xml)));
    }
    return true;
  });
  return strings;
}

// The number format code of each cell style (index = the cells' "s" attribute).
std::vector<std::string> readCellFormats(Package& package, const std::string& partName) {
  std::vector<std::string> formats;
  std::map<int, std::string> custom;
  package.parsePart(partName, [&](QXmlStreamReader& xml) {
    bool inCellXfs = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) {
        if (xml.name() == u"numFmt") {
          custom[QString::fromStdString(attribute(xml, "numFmtId")).toInt()] = attribute(xml, "formatCode");
        } else if (xml.name() == u"cellXfs") {
          inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
          int id = QString::fromStdString(attribute(xml, "numFmtId")).toInt();
          auto found = custom.find(id);
          formats.push_back(found != custom.end() ? found->second : builtinFormat(id));
        }
      } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
        inCellXfs = false;
      }
    }
    return true;
  });
  return formats;
}

// "C3" -> (2, 2); false for anything that is not a cell reference inside Excel's grid.
bool parseReference(const std::string& ref, int32_t& row, int32_t& column) {
  std::size_t i = 0;
  int64_t col = 0, r = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])) && i < 3)
    col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i++])) - 'A' + 1);
  if (col == 0 || i == ref.size()) return false;
  while (i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i])) && r <= kMaxRows)
    r = r * 10 + (ref[i++] - '0');
  if (i != ref.size() || r == 0 || r > kMaxRows || col > kMaxColumns) return false;
  row = static_cast<int32_t>(r - 1);
  column = static_cast<int32_t>(col - 1);
  return true;
}

struct SheetContext {
  const std::vector<std::string>& sharedStrings;
  const std::vector<std::string>& formats;
  bool date1904;
};

// One <c> element, the reader on its start; the reader ends on its end.
Cell readCell(QXmlStreamReader& xml, const std::string& type, int style, const SheetContext& context) {
  std::optional<QString> value, inlineText;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"v") value = xml.readElementText();
      else if (xml.name() == u"is") inlineText = stringItemText(xml);
      else xml.skipCurrentElement();  // <f> and extensions
    } else if (xml.isEndElement() && xml.name() == u"c") {
      break;
    }
  }
  Cell cell;
  if (style >= 0 && static_cast<std::size_t>(style) < context.formats.size()) cell.format = context.formats[style];
  if (type == "inlineStr") {
    cell.kind = Cell::Kind::Text;
    cell.text = inlineText ? decodeEscapes(*inlineText) : std::string();
    return cell;
  }
  if (!value) return cell;
  std::string v = value->toStdString();
  if (type == "s") {
    std::size_t index = static_cast<std::size_t>(value->toLongLong());
    cell.kind = Cell::Kind::Text;
    if (index < context.sharedStrings.size()) cell.text = context.sharedStrings[index];
  } else if (type == "str") {
    cell.kind = Cell::Kind::Text;
    cell.text = decodeEscapes(*value);
  } else if (type == "b") {
    cell.kind = Cell::Kind::Boolean;
    cell.number = (v == "1" || v == "true") ? 1 : 0;
  } else if (type == "e") {
    cell.kind = Cell::Kind::Error;
    cell.text = v;
  } else if (type == "d") {
    if (std::optional<double> serial = serialFromIso(v, context.date1904)) {
      cell.kind = Cell::Kind::Number;
      cell.number = *serial;
    } else {
      cell.kind = Cell::Kind::Text;
      cell.text = v;
    }
  } else {
    std::size_t used = 0;
    double number = platform::parseReal(v, &used);
    if (used == 0) return cell;
    cell.kind = Cell::Kind::Number;
    cell.number = number;
  }
  return cell;
}

// The cells of a worksheet part into the sheet; false when they pass kMaxCells.
bool readCells(QXmlStreamReader& xml, const SheetContext& context, Sheet& sheet) {
  int32_t row = -1, column = -1, lastRow = 0, lastColumn = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"row") {
      bool ok = false;
      int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
      row = ok && r >= 1 && r <= kMaxRows ? r - 1 : row + 1;
      column = -1;
    } else if (xml.name() == u"c") {
      int32_t r = std::max(row, 0), c = column + 1;
      std::string ref = attribute(xml, "r");
      if (!ref.empty() && !parseReference(ref, r, c)) {
        xml.skipCurrentElement();
        continue;
      }
      if (c >= kMaxColumns) {
        xml.skipCurrentElement();
        continue;
      }
      row = r;
      column = c;
      std::string s = attribute(xml, "s");
      int style = s.empty() ? -1 : QString::fromStdString(s).toInt();
      sheet.cells[{r, c}] = readCell(xml, attribute(xml, "t"), style, context);
      lastRow = std::max(lastRow, r + 1);
      lastColumn = std::max(lastColumn, c + 1);
      if (int64_t{lastRow} * lastColumn > kMaxCells) return false;
    }
  }
  if (xml.hasError()) return false;
  sheet.rows = std::max(lastRow, 1);
  sheet.columns = std::max(lastColumn, 1);
  return true;
}

bool readSheet(Package& package, const std::string& partName, const SheetContext& context, Sheet& sheet) {
  return package.parsePart(partName, [&](QXmlStreamReader& xml) { return readCells(xml, context, sheet); });
}

}  // namespace

std::optional<Workbook> readXlsx(int fd) {
  ReadWork work;
  Package package(fd, work);
  if (!package.isOpen()) return std::nullopt;

  std::string workbookPart = "xl/workbook.xml";
  for (const auto& [id, rel] : readRelationships(package, ""))
    if (rel.type == "officeDocument") workbookPart = rel.target;
  std::map<std::string, Relationship> rels = readRelationships(package, workbookPart);

  Workbook book;
  struct SheetEntry {
    std::string name, part;
  };
  std::vector<SheetEntry> entries;
  const bool listed = package.parsePart(workbookPart, [&](QXmlStreamReader& xml) {
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      if (xml.name() == u"workbookPr") {
        std::string flag = attribute(xml, "date1904");
        book.date1904 = flag == "1" || flag == "true";
      } else if (xml.name() == u"sheet") {
        auto rel = rels.find(relationshipId(xml));
        // Chart sheets and dialog sheets are no worksheets.
        if (rel != rels.end() && rel->second.type == "worksheet")
          entries.push_back({attribute(xml, "name"), rel->second.target});
      }
    }
    return true;
  });
  if (!listed) return std::nullopt;

  std::string sharedStringsPart, stylesPart;
  for (const auto& [id, rel] : rels) {
    if (rel.type == "sharedStrings") sharedStringsPart = rel.target;
    if (rel.type == "styles") stylesPart = rel.target;
  }
  std::vector<std::string> sharedStrings = readSharedStrings(package, sharedStringsPart);
  std::vector<std::string> formats = readCellFormats(package, stylesPart);
  SheetContext context{sharedStrings, formats, book.date1904};
  if (!work.ok()) return std::nullopt;  // a part before the sheets passed the bound or was stopped
  // The sheets as listed, each listing reading its part again: what they declare is weighed
  // against the bound before any is read (what they really inflate is counted as they are).
  uint64_t declared = 0;
  for (const SheetEntry& entry : entries) {
    declared += std::min(package.declaredSize(entry.part), kMaxPartBytes + 1);
    if (static_cast<int64_t>(declared) + work.taken() > kMaxReadBytes) return std::nullopt;
  }

  int64_t cells = 0;
  for (const SheetEntry& entry : entries) {
    Sheet sheet;
    sheet.name = entry.name;
    if (!readSheet(package, entry.part, context, sheet)) return std::nullopt;
    cells += int64_t{sheet.rows} * sheet.columns;
    if (cells > kMaxCells) return std::nullopt;
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace util::workbook
