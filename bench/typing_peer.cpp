// The peer a typing measurement in the program's window is taken beside: a
// QTextEdit showing a page file in a main window of the same size and place
// as the program's, its caret steady (no blink to repaint between keys).
// Usage: typing_peer <page.htm> [width height]; a click places the caret,
// as in the program.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTextEdit>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  QApplication::setCursorFlashTime(0);
  QMainWindow window;
  auto* edit = new QTextEdit(&window);
  edit->setHtml(QString::fromLatin1(file.readAll()));
  window.setCentralWidget(edit);
  window.resize(argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 900);
  window.move(0, 0);
  window.show();
  edit->setFocus();
  return QApplication::exec();
}
