// Linked into a Qt program, ends it right after its first window has painted, when
// KALVENDO_BENCH_FIRST_PAINT is set: the program's run time is then its time to first paint.
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            painted_ = true;
            // After the paint and its flush to the screen.
            QTimer::singleShot(0, [] { _exit(0); });
        }
        return false;
    }

private:
    bool painted_ = false;
};

void InstallProbe() {
    if (std::getenv("KALVENDO_BENCH_FIRST_PAINT") == nullptr) return;
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
