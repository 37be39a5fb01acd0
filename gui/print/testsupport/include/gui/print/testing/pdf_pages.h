// What a test can tell of a PDF file without a viewer: its pages, and for each what its
// content stream paints (pictures, text runs, filled shapes). Written for the files Qt's PDF
// writer makes (FlateDecode streams, one content stream a page). When poppler's pdftoppm is
// installed, the pages are also rendered back and their inked pixels counted.
#pragma once
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pdf_test {

struct PageInk {
  int pictures = 0;  // images painted ("Do" of an image)
  int texts = 0;     // text runs ("Tj", "TJ")
  int fills = 0;     // filled paths ("f", "f*", "B")
};

inline std::string inflate(const std::string& data) {
  std::string out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  char buffer[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = ::inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  return out;
}

class PdfFile {
 public:
  explicit PdfFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) bytes_ = file.readAll().toStdString();
  }
  bool read() const { return bytes_.rfind("%PDF-", 0) == 0; }

  // The pages in order, each with what its content paints.
  std::vector<PageInk> pages() const {
    std::vector<PageInk> out;
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    static const QRegularExpression contents(R"(/Contents\s+(\d+)\s+0\s+R)");
    const QString text = QString::fromLatin1(bytes_.data(), qsizetype(bytes_.size()));
    for (auto it = page.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      const qsizetype end = text.indexOf(">>", m.capturedEnd());
      const QString dict = text.mid(m.capturedStart(), end - m.capturedStart());
      PageInk ink;
      if (const auto c = contents.match(dict); c.hasMatch()) ink = inkOf(stream(c.captured(1).toInt()));
      out.push_back(ink);
    }
    return out;
  }

  // The body of object n's stream, inflated when it is compressed.
  std::string stream(int n) const {
    const std::string head = "\n" + std::to_string(n) + " 0 obj";
    std::size_t at = bytes_.find(head);
    if (at == std::string::npos) return {};
    const std::size_t begin = bytes_.find("stream", at);
    const std::size_t dictEnd = bytes_.find(">>", at);
    if (begin == std::string::npos) return {};
    std::size_t dataAt = begin + 6;
    if (bytes_[dataAt] == '\r') ++dataAt;
    if (bytes_[dataAt] == '\n') ++dataAt;
    const std::size_t stop = bytes_.find("endstream", dataAt);
    std::string data = bytes_.substr(dataAt, stop - dataAt);
    // The length object may be indirect: the data ends before "endstream" and its line end.
    while (!data.empty() && (data.back() == '\n' || data.back() == '\r')) data.pop_back();
    const std::string dict = bytes_.substr(at, dictEnd - at);
    if (dict.find("/FlateDecode") != std::string::npos) return inflate(data);
    return data;
  }

 private:
  static PageInk inkOf(const std::string& content) {
    PageInk ink;
    static const QRegularExpression token(R"((?:^|\s)(Do|Tj|TJ|f\*?|B\*?)(?=\s|$))");
    const QString text = QString::fromLatin1(content.data(), qsizetype(content.size()));
    for (auto it = token.globalMatch(text); it.hasNext();) {
      const QString op = it.next().captured(1);
      if (op == "Do") ++ink.pictures;
      else if (op.startsWith('T')) ++ink.texts;
      else ++ink.fills;
    }
    return ink;
  }

  std::string bytes_;
};

// The pages rendered back by pdftoppm (gray, 30 pixels an inch), each page's count of pixels
// darker than white; no pages when pdftoppm fails or is missing (./yub installs poppler-utils),
// so that a missing renderer fails the test instead of passing it unchecked.
inline std::optional<std::vector<int>> renderedInk(const QString& pdf, const QString& folder,
                                                   const QString& keepFirstAs = {}) {
  const QString tool = QStandardPaths::findExecutable("pdftoppm");
  if (tool.isEmpty()) return std::vector<int>{};
  const QString prefix = folder + "/rendered";
  QProcess run;
  run.start(tool, {"-gray", "-r", "30", "-png", pdf, prefix});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return std::vector<int>{};
  std::vector<int> inked;
  QStringList files = QDir(folder).entryList({"rendered*.png"}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QImage page(folder + "/" + name);
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) n += qGray(page.pixel(x, y)) < 250;
    inked.push_back(n);
    if (!keepFirstAs.isEmpty() && inked.size() == 1)
      page.scaled(page.size() * 2).save(keepFirstAs);
  }
  return inked;
}

}  // namespace pdf_test
