/*
 * Hands out a QIcon whose engine passes drawing and measuring on to another icon, made on first
 * need. Copies of the engine hold the same Made through a shared pointer, so whichever copy needs
 * the icon first makes it for the rest. Asking for the name makes it too, while isNull(), key()
 * and clone() don't.
 */
#include "Kit/Paint/DeferredIcon.h"

#include <QIconEngine>

#include <memory>
#include <optional>

namespace corvane {

namespace {

// Copies share the made icon, so it is made once however often Qt copies the engine.
struct Made {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;

    const QIcon& get() {
        // Even a null icon fills the optional, so once make has returned it isn't called again.
        if (!icon)
            icon = make();
        return *icon;
    }
};

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<Made> made) : m_made(std::move(made)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        m_made->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_made->get().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_made->get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // QIcon takes the scale right after the size, unlike this method.
        return m_made->get().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_made->get().availableSizes(mode, state);
    }
    QString iconName() override { return m_made->get().name(); }
    // Answered without making it: the icons it stands in for are never null.
    bool isNull() override { return m_made->icon && m_made->icon->isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_made); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

private:
    std::shared_ptr<Made> m_made;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make) {
    // The QIcon takes ownership of the engine; Made lives until the last engine sharing it is
    // gone.
    return QIcon(new DeferredIconEngine(std::make_shared<Made>(Made{std::move(make), std::nullopt})));
}

} // namespace corvane
