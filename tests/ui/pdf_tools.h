#pragma once
// Debian's poppler-utils run on a written PDF, as a reader of the file would see it.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace orv::test {

// The program's standard output; fails the test when it does not run or ends with an error.
inline QString runPdfTool(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) {
    ADD_FAILURE() << program.toStdString() << " is missing: install poppler-utils";
    return {};
  }
  QProcess process;
  process.start(program, arguments);
  constexpr int kToolMilliseconds = 60'000;
  if (!process.waitForFinished(kToolMilliseconds) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the whole file, or of one page, keeping the columns' places on the line.
inline QString pdfText(const QString& path, int page = 0) {
  QStringList arguments{QStringLiteral("-layout")};
  if (page > 0) arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  return runPdfTool(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// The text of one page in the order it was drawn, without the columns' places: a cell wrapped
// over several lines comes out whole, line after line.
inline QString pdfRawText(const QString& path, int page) {
  return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                                                  QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
}

// One word as pdftotext finds it, with its box in points from the page's top left.
struct PdfWord {
  QString text;
  QRectF box;
};

inline std::vector<PdfWord> pdfWords(const QString& path, int page) {
  const QString html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                                QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
    QString text = m.captured(5);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    words.push_back({text, QRectF(topLeft, bottomRight)});
  }
  return words;
}

// A value of pdfinfo's "Name: value" lines.
inline QString pdfInfo(const QString& path, const QString& name) {
  for (const QString& line : runPdfTool(QStringLiteral("pdfinfo"), {path}).split(u'\n')) {
    if (line.startsWith(name + u':')) return line.mid(name.size() + 1).trimmed();
  }
  return {};
}

// Page `page` rendered at `dpi` (`prefix` is a path without extension for the image).
inline QImage pdfPageImage(const QString& path, int page, int dpi, const QString& prefix) {
  runPdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-singlefile"), path, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

}  // namespace orv::test
