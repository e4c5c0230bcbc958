#include "Color/ForegroundColor.h"

#include "Color/AppliedAppearance.h"

#include <QPalette>
#include <QWidget>

namespace corvane {

namespace detail {

// Lives as a child of the widget, so it ends with it.
class ForegroundBinding : public QObject {
    Q_OBJECT
public:
    ForegroundBinding(QWidget* widget, Color color) : QObject(widget), m_widget(widget), m_color(color) {
        connect(&AppliedAppearance::shared(), &AppliedAppearance::schemeChanged, this,
                &ForegroundBinding::apply);
    }

    void setColor(Color color) {
        m_color = color;
        apply();
    }

    void apply() {
        QPalette palette = m_widget->palette();
        const QColor resolved = m_color.resolved();
        palette.setColor(QPalette::WindowText, resolved);
        palette.setColor(QPalette::Text, resolved);
        // Text inside a button draws in the button text role.
        palette.setColor(QPalette::ButtonText, resolved);
        m_widget->setPalette(palette);
    }

private:
    QWidget* m_widget;
    Color m_color;
};

} // namespace detail

void setForegroundColor(QWidget* widget, Color color) {
    using detail::ForegroundBinding;
    auto* binding = widget->findChild<ForegroundBinding*>(QString(), Qt::FindDirectChildrenOnly);
    if (!binding)
        binding = new ForegroundBinding(widget, color);
    binding->setColor(color);
}

} // namespace corvane

#include "ForegroundColor.moc"
