// The peer a typing measurement in the program's window is taken beside: a
// QTextEdit showing a page file in a main window of the same size and place
// as the program's, its caret steady (no blink to repaint between keys).
// Usage: typing_peer <page.htm> [width height] [--plain]; a click places the
// caret, as in the program. --plain shows the page's source in a
// QPlainTextEdit, the peer of the source view.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QApplication::setCursorFlashTime(0);
  QMainWindow window;
  QWidget* edit = nullptr;
  if (argc > 4 && std::strcmp(argv[4], "--plain") == 0) {
    auto* plain = new QPlainTextEdit(&window);
    plain->setPlainText(QString::fromLatin1(file.readAll()));
    edit = plain;
  } else {
    auto* rich = new QTextEdit(&window);
    rich->setHtml(QString::fromLatin1(file.readAll()));
    edit = rich;
  }
  window.setCentralWidget(edit);
  window.resize(argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 900);
  window.move(0, 0);
  window.show();
  edit->setFocus();
  return QApplication::exec();
}
