/*
 * Connects the program to Qt and runs its event loop. Initialize checks the environment for a
 * display, builds the QApplication inside a Connection and then sets the rules that hold for the
 * whole run. A missing display variable ends in an exception the caller can catch; a display that
 * is named but can't be opened ends the process.
 */
#include "platform/window/Application.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "platform/pure/Color.h"
#include "platform/pure/Title.h"
#include "platform/qt/private/QtWindow.h"
#include "platform/window/Backend.h"
#include "platform/window/Dialogs.h"

namespace {

constexpr const char* kNoDisplay =
    "OndravaN: Keine Anzeige für die Fenster (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); "
    "auf einem Desktop starten oder in einem virtuellen X-Server: xvfb-run -a ";

// An empty variable counts as unset. QT_QPA_PLATFORM alone is enough, since it can name a platform
// such as offscreen that needs no display.
bool HasDisplay() {
  const auto set = [](const char* name) { return !qEnvironmentVariableIsEmpty(name); };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Qt ends the process when it cannot reach the display; say so in one line instead.
// Qt's own reason comes as a warning before the fatal message; it is kept for the line.
void ReportUnreachableDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  static QString reason;
  if (type != QtFatalMsg) {
    // Keeps the first message only; later ones would hide the cause.
    if (reason.isEmpty()) reason = message.simplified();
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr,
               "OndravaN: Die Anzeige \"%s\" lässt sich nicht öffnen (%s); auf einem Desktop "
               "starten oder in einem virtuellen X-Server: xvfb-run -a OndravaN\n",
               display.constData(),
               qUtf8Printable(reason.isEmpty() ? message.simplified() : reason));
  // Leaves without running destructors or exit handlers, as QApplication is only half built here.
  std::_Exit(1);
}

struct Connection {
  Connection(int& argc, char** argv) : app(argc, argv) {
    // Qt's own dialogs and buttons in the user's language; the program's own
    // texts are German whatever it is.
    if (qt_texts.load(QLocale::system(), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(&qt_texts);
    }
  }
  // Declared before the translator, so it is built first and destroyed last. It keeps referring to
  // argc, which must outlive it.
  QApplication app;
  QTranslator qt_texts;
};

}  // namespace

void TApplication::Initialize() {
  if (connection_) return;
  if (!HasDisplay()) {
    const std::string program = argc_ > 0 ? argv_[0] : "OndravaN";
    throw ENoDisplay(kNoDisplay + program);
  }
  const QtMessageHandler previous = qInstallMessageHandler(ReportUnreachableDisplay);
  connection_ = std::make_shared<Connection>(argc_, argv_);
  qInstallMessageHandler(previous);
  // Closing the last window doesn't end the loop; QuitMessageLoop does.
  QApplication::setQuitOnLastWindowClosed(false);
  // The mask drops the alpha byte: 0xFFF0F0F0 becomes 0xF0F0F0.
  platform::SetSystemColorResolver([](TColor) {
    return static_cast<std::uint32_t>(QApplication::palette().color(QPalette::Button).rgb()) &
           0xFFFFFFu;
  });
}

namespace platform {

void RunMessageLoop() { QApplication::exec(); }

void QuitMessageLoop() { QCoreApplication::quit(); }

bool MessageLoopOutlivesMain() { return false; }

}  // namespace platform

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

std::string TApplication::Title() const {
  // Qt knows the file's path only once the application object exists; until then argv[0] stands
  // in.
  const std::string path = connection_ ? QCoreApplication::applicationFilePath().toStdString()
                           : argc_ > 0 ? argv_[0]
                                       : std::string();
  return platform::ApplicationTitleFromPath(path);
}
