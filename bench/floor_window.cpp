// The floor the program's figures are read against: a bare Qt window with one label.
//   floor_window            the window alone (first paint, with the probe)
//   floor_window idle       the window and an empty 100 ms timer (idle wakeups and CPU)
//   floor_window bus CAPTION  the window on the window bus, titled CAPTION, closing on a close
//                           request and repainting its label on each key that comes up
//   floor_window menu       a window of the menu's size, style and fonts: 1024x768, Fusion,
//                           labels and buttons in the fonts the forms ask for
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>
#include <cstring>
#include <memory>

#include "bus/WindowBus.h"

namespace {

QFont FormFont(int pointSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// About as many captions, buttons and sizes as the menu shows.
void FillLikeTheMenu(QWidget& window) {
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < 24; ++i) {
        auto* label = new QLabel(i % 3 == 0 ? QStringLiteral("ゲーム選択 %1").arg(i)
                                            : QStringLiteral("DOUBLE OUT %1").arg(i));
        label->setFont(FormFont(10 + (i % 4) * 6, i % 2 == 0));
        grid->addWidget(label, i / 4, i % 4);
    }
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(QStringLiteral("START %1").arg(i));
        button->setFont(FormFont(14, true));
        grid->addWidget(button, 6 + i / 4, i % 4);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    const bool onBus = argc > 2 && std::strcmp(argv[1], "bus") == 0;
    const bool menu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    if (menu) QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLabel window(QStringLiteral("Kalvendo"));
    window.resize(640, 480);
    if (menu) {
        window.setText({});
        window.resize(1024, 768);
        FillLikeTheMenu(window);
    }
    QTimer tick;
    if (idle) {
        QObject::connect(&tick, &QTimer::timeout, [] {});
        tick.start(100);
    }
    kalv::bus::WindowBus bus;
    std::unique_ptr<kalv::bus::WindowRegistration> registration;
    std::unique_ptr<QSocketNotifier> notifier;
    int keys = 0;
    if (onBus) {
        registration = bus.Register(argv[2]);
        if (!registration) return 1;
        window.setWindowTitle(QString::fromUtf8(argv[2]));
        notifier = std::make_unique<QSocketNotifier>(registration->fd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [&] {
            for (const kalv::bus::BusMessage& m : registration->ReadPending()) {
                if (m.message == kalv::WindowMessage::Close) window.close();
                if (m.message == kalv::WindowMessage::KeyUp) window.setText(QString::number(++keys));
            }
        });
    }
    window.show();
    return QApplication::exec();
}
