// The floor the program's figures are read against: a bare Qt window with one label.
//   floor_window            the window alone (first paint, with the probe)
//   floor_window idle       the window and an empty 100 ms timer (idle wakeups and CPU)
//   floor_window bus CAPTION  the window on the window bus, closing on a close request
#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>
#include <cstring>
#include <memory>

#include "bus/WindowBus.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kalvendo"));
    window.resize(640, 480);
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    const bool onBus = argc > 2 && std::strcmp(argv[1], "bus") == 0;
    QTimer tick;
    if (idle) {
        QObject::connect(&tick, &QTimer::timeout, [] {});
        tick.start(100);
    }
    kalv::bus::WindowBus bus;
    std::unique_ptr<kalv::bus::WindowRegistration> registration;
    std::unique_ptr<QSocketNotifier> notifier;
    if (onBus) {
        registration = bus.Register(argv[2]);
        if (!registration) return 1;
        notifier = std::make_unique<QSocketNotifier>(registration->fd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [&] {
            for (const kalv::bus::BusMessage& m : registration->ReadPending()) {
                if (m.message == kalv::WindowMessage::Close) window.close();
            }
        });
    }
    window.show();
    return QApplication::exec();
}
