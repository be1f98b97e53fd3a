// Keeping the screen awake on a Linux desktop: the screen saver interface on
// the session bus (org.freedesktop.ScreenSaver: Inhibit gives a cookie that
// UnInhibit hands back), and where no one offers it the desktop portal's
// Inhibit with the idle flag (ended by closing the request it gives). Every
// call is asynchronous, so that a slow or missing service never holds the
// program; a reply that comes once the hold has ended is let go at once.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "platform/qt/private/ScreenAwake.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

constexpr auto kSaverService = "org.freedesktop.ScreenSaver";
constexpr auto kSaverPath = "/org/freedesktop/ScreenSaver";
constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr unsigned kPortalIdle = 8;
const char* const kReason = "Eine Animation läuft";

// Where no session bus is known (no address given, none in the runtime
// folder) there is no one to ask, and Qt's bus thread is not started.
bool SessionBusKnown() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus");
}

class ScreenSaverHold {
 public:
  void Set(bool awake) {
    wanted_ = awake;
    if (awake && !asking_ && !cookie_ && !request_) AskScreenSaver();
    if (!awake) LetGo();
  }
  bool Asking() const { return asking_; }

 private:
  static QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

  // Runs `answered` with the reply, on the main thread, once it comes.
  template <class Answered>
  void Call(const QDBusMessage& message, Answered answered) {
    asking_ = true;
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [this, answered](QDBusPendingCallWatcher* done) {
                       asking_ = false;
                       answered(*done);
                       done->deleteLater();
                     });
  }

  void AskScreenSaver() {
    if (!SessionBusKnown() || !Bus().isConnected()) return;
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kSaverService, kSaverPath, kSaverService,
                                                          QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Ondrava") << QString::fromUtf8(kReason);
    Call(inhibit, [this](QDBusPendingCallWatcher& done) {
      const QDBusPendingReply<uint> reply = done;
      if (reply.isError()) {
        AskPortal();
        return;
      }
      cookie_ = reply.value();
      if (!wanted_) LetGo();
    });
  }

  void AskPortal() {
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Inhibit"),
        QStringLiteral("Inhibit"));
    QVariantMap options;
    options.insert(QStringLiteral("reason"), QString::fromUtf8(kReason));
    inhibit << QString() << kPortalIdle << options;
    Call(inhibit, [this](QDBusPendingCallWatcher& done) {
      const QDBusPendingReply<QDBusObjectPath> reply = done;
      if (reply.isError()) return;  // neither service: the screen goes its own way
      request_ = reply.value().path();
      if (!wanted_) LetGo();
    });
  }

  void LetGo() {
    if (cookie_) {
      QDBusMessage uninhibit = QDBusMessage::createMethodCall(
          kSaverService, kSaverPath, kSaverService, QStringLiteral("UnInhibit"));
      uninhibit << *cookie_;
      Bus().asyncCall(uninhibit);
      cookie_.reset();
    }
    if (request_) {
      Bus().asyncCall(QDBusMessage::createMethodCall(
          kPortalService, *request_, QStringLiteral("org.freedesktop.portal.Request"),
          QStringLiteral("Close")));
      request_.reset();
    }
  }

  bool wanted_ = false;
  bool asking_ = false;
  std::optional<uint> cookie_;
  std::optional<QString> request_;
};

ScreenSaverHold& Hold() {
  static ScreenSaverHold hold;
  return hold;
}

}  // namespace

void KeepScreenAwake(bool awake) { Hold().Set(awake); }

bool ScreenSaverAnswerAwaited() { return Hold().Asking(); }

}  // namespace platform
