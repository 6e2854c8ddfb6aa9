// The baseline for the start-up benchmark: the smallest Qt program that shows a window of the
// same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("EmptyQtWindow"));
  window.resize(1280, 720);
  window.show();
  return QApplication::exec();
}
