// Keeping the screen awake, on a private session bus (the test's command
// starts one) with screen saver services of the test's own that record what
// they are asked: a real bus and the real protocol, through the panel as a
// user works it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/private/ScreenAwake.h"
#include "tests/support/FakeTime.h"
#include "tests/support/Files.h"
#include "tests/support/PanelFixture.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Qt offers the public slots on the bus under the interface named in the class info, so their
// names and parameter types form the protocol and cannot be changed freely.
class ScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public slots:
  // Hands out cookies 1, 2, 3 and so on without ever reusing one, so a test can tell which hold a
  // later UnInhibit lets go. The increment happens while the log line is put together, and the
  // same number is then returned.
  uint Inhibit(const QString& application, const QString& reason) {
    Calls().push_back("Inhibit " + application.toStdString() + ": " + reason.toStdString() + " → " +
                      std::to_string(++cookie_));
    return cookie_;
  }
  void UnInhibit(uint cookie) { Calls().push_back("UnInhibit " + std::to_string(cookie)); }
  // Not part of the screen saver protocol: ExpectCalls sends it to mark the end of the calls made
  // so far.
  void Ping() { Calls().push_back("Ping"); }

 private:
  uint cookie_ = 0;
};

// The object behind the path that the portal returns. A hold on the portal has no cookie; it ends
// when Close is called on this object, which therefore keeps its own path for the log.
class PortalRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

 public:
  explicit PortalRequest(QString path) : path_(std::move(path)) {}

 public slots:
  void Close() { Calls().push_back("Close " + path_.toStdString()); }

 private:
  const QString path_;
};

class Portal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

 public:
  explicit Portal(QDBusConnection bus) : bus_(std::move(bus)) {}

 public slots:
  // Numbers the requests from 1, by the size of the list before the new one is added: the first
  // path ends in t1. The object is on the bus before the path is returned, so a Close sent as soon
  // as the answer arrives finds it.
  QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options) {
    const QString path =
        QStringLiteral("/org/freedesktop/portal/desktop/request/1/t%1").arg(requests_.size() + 1);
    requests_.push_back(std::make_unique<PortalRequest>(path));
    bus_.registerObject(path, requests_.back().get(), QDBusConnection::ExportAllSlots);
    Calls().push_back("Inhibit '" + window.toStdString() + "' " + std::to_string(flags) + " " +
                      options.value(QStringLiteral("reason")).toString().toStdString() + " → " +
                      path.toStdString());
    return QDBusObjectPath(path);
  }
  void Ping() { Calls().push_back("Ping"); }

 private:
  QDBusConnection bus_;
  // Owns the request objects. The bus refers to them by address, and holding them through pointers
  // keeps those addresses fixed as the vector grows.
  std::vector<std::unique_ptr<PortalRequest>> requests_;
};

// The services on a connection of their own, as another program on the bus.
class ScreenAwake : public testing_support::PanelFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
        << "run under dbus-run-session: a private session bus";
    // The log is static and outlives a test, so the lines of the one before must go. This comes
    // before the panel is set up, so a call made during set-up would still be noticed.
    Calls().clear();
    PanelFixture::SetUp();
  }
  // The panel goes first, while the services can still take the release of a hold. Then the names
  // are given up, so that the next test finds just the services it offers itself, and the
  // connection is closed, so that its name can be used for a new one.
  void TearDown() override {
    PanelFixture::TearDown();
    // The last calls reach the services before they go.
    testing_support::Eventually([] { return true; });
    services_.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    services_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(services_.name());
  }
  void OfferScreenSaver() {
    // The object is registered before the service name, so that whoever sees the name on the bus
    // can already call the object.
    services_.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver_,
                             QDBusConnection::ExportAllSlots);
    ASSERT_TRUE(services_.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  }
  void OfferPortal() {
    services_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_,
                             QDBusConnection::ExportAllSlots);
    ASSERT_TRUE(services_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }
  // Once the program awaits no answer, a call of the test's own on the
  // program's connection comes after every call the program made, and the
  // services have been asked `expected`, in this order and nothing else.
  void ExpectCalls(const std::vector<std::string>& expected) {
    // A hold can be let go only with the cookie or path from the service's answer, so a release
    // may follow that answer. The log is not settled before then.
    ASSERT_TRUE(testing_support::Eventually([] { return !platform::ScreenSaverAnswerAwaited(); }));
    // The Ping needs an object that exists, so it goes to the service the test has offered; one of
    // the two must be registered.
    const bool saver =
        services_.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver"));
    // Sent on the program's connection and not on the services' own, because D-Bus keeps the order
    // of messages only between the same sender and receiver.
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(services_.baseService(),
                                       saver ? QStringLiteral("/org/freedesktop/ScreenSaver")
                                             : QStringLiteral("/org/freedesktop/portal/desktop"),
                                       saver ? QStringLiteral("org.freedesktop.ScreenSaver")
                                             : QStringLiteral("org.freedesktop.portal.Inhibit"),
                                       QStringLiteral("Ping")));
    ASSERT_TRUE(
        testing_support::Eventually([] { return !Calls().empty() && Calls().back() == "Ping"; }));
    // The Ping is taken out again, so that the log holds only the program's calls when the next
    // comparison extends it.
    Calls().pop_back();
    EXPECT_EQ(Calls(), expected);
  }

  // Must stay declared before portal_, which is initialised with it: members are initialised in
  // the order of their declaration.
  QDBusConnection services_ =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("services"));
  ScreenSaver saver_;
  Portal portal_{services_};
};

using testing_support::Click;
// The log line of a hold up to its cookie, which the tests append.
const std::string kInhibit = "Inhibit Ondrava: Eine Animation läuft → ";

}  // namespace

TEST_F(ScreenAwake, HeldWhileAnAnimationPlaysAndLetGoWhenItStops) {
  OfferScreenSaver();
  std::vector<std::string> expected;
  // Adds the new calls to all those before and compares the whole list. An empty list thus checks
  // that nothing more was asked.
  const auto then = [this, &expected](std::initializer_list<std::string> calls) {
    expected.insert(expected.end(), calls);
    ExpectCalls(expected);
  };
  Click(*Form1->Flussspirale);
  then({kInhibit + "1"});
  Click(*Form1->ButtonStop);  // "Pause"
  then({"UnInhibit 1"});
  Click(*Form1->Flussflicker);
  then({kInhibit + "2"});
  Click(*Form1->Flussspirnoise);  // another animation: held again once it plays
  // The old hold is let go before the new one is taken, so the two never overlap.
  then({"UnInhibit 2", kInhibit + "3"});
  Click(*Form1->Button1);  // "Stop"
  then({"UnInhibit 3"});
  Click(*Form1->Flussstarnoise);
  then({kInhibit + "4"});
  Form2->Close();
  then({"UnInhibit 4"});
  // Saving then plays on in the closed window, which keeps nothing awake.
  const testing_support::TempFolder folder;
  platform::SetSaveDialogAnswer(
      [&](const platform::SaveDialogRequest&) { return std::string(folder / "y"); });
  Click(*Form1->ButtonSpeichern);
  // The thread runs although the window is closed, so the empty step that follows shows that a
  // running thread alone is not enough for a hold.
  EXPECT_NE(Form2->VideoThread, nullptr);
  then({});
  // A failed save stops playback for good; the next animation is the next hold.
  Click(*Form1->Flussspirale);
  then({kInhibit + "5"});
  // Blocks the very first file of the save, so that playback is not resumed.
  std::filesystem::create_directory(folder / "x01.bmp");
  platform::SetSaveDialogAnswer(
      [&](const platform::SaveDialogRequest&) { return std::string(folder / "x"); });
  Click(*Form1->ButtonSpeichern);
  platform::SetSaveDialogAnswer(nullptr);
  ASSERT_EQ(testing_support::MessageLog().size(), 1u) << "the failed write's error";
  Click(*Form1->Flussflicker);
  // The release of hold 5 is checked together with the next hold; what counts is that it comes
  // before 6 is taken.
  then({"UnInhibit 5", kInhibit + "6"});
  Click(*Form1->ButtonEnde);
  then({"UnInhibit 6"});
}

TEST_F(ScreenAwake, TheDesktopPortalWhereNoScreenSaverServiceIs) {
  OfferPortal();
  const std::string request = "/org/freedesktop/portal/desktop/request/1/t1";
  Click(*Form1->Flussspirale);
  ExpectCalls({"Inhibit '' 8 Eine Animation läuft → " + request});
  Click(*Form1->ButtonStop);
  // The whole log again, first call included. The Close goes to the path that the Inhibit
  // returned.
  ExpectCalls({"Inhibit '' 8 Eine Animation läuft → " + request, "Close " + request});
}

TEST_F(ScreenAwake, NeitherServiceChangesNothingElse) {
  Click(*Form1->Flussspirale);
  EXPECT_NE(Form2->VideoThread, nullptr);
  Click(*Form1->ButtonStop);
  Click(*Form1->Flussflicker);
  EXPECT_NE(Form2->VideoThread, nullptr);
  Click(*Form1->ButtonEnde);
  // Refused calls have to end the waiting just as answers do. The checks before this show that
  // playback starts regardless, and the one after it that the user is told nothing.
  EXPECT_TRUE(testing_support::Eventually([] { return !platform::ScreenSaverAnswerAwaited(); }))
      << "both services' refusals have come";
  EXPECT_TRUE(testing_support::MessageLog().empty());
}

#include "ScreenAwakeTest.moc"
