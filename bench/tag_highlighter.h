#pragma once
// What the source view's peers colour with: tags red and comments blue, as
// the source view colours them, by a small QSyntaxHighlighter.

#include <QRegularExpression>
#include <QSyntaxHighlighter>

class TagHighlighter : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override {
    static const QRegularExpression tag("<[^>]*>"), comment("<!--.*?-->");
    QTextCharFormat red, blue;
    red.setForeground(Qt::red);
    blue.setForeground(Qt::blue);
    for (auto it = tag.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), red);
    }
    for (auto it = comment.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), blue);
    }
  }
};
