// Placeholder entry point: shows a main window until the application
// object and its start-up take over.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Parvelle");
  auto* label = new QLabel("Parvelle is being built: the application starts here soon.");
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(800, 600);
  window.show();
  return app.exec();
}
