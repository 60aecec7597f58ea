// The least a Qt 6 window of the monitor's size costs to appear: a main window with a menu bar
// and an empty 550 x 565 client area, nothing else. bench_startup starts it beside the monitor.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare window"));
  window.menuBar()->addMenu(QStringLiteral("Настройка"));
  auto* client = new QWidget(&window);
  client->setFixedSize(550, 565);
  window.setCentralWidget(client);
  window.show();
  return app.exec();
}
