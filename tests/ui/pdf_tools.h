#pragma once
// Debian's poppler-utils run on a written PDF, as a reader of the file would see it.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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
