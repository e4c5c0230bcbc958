#include "Kit/Support/AccessibleElement.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace corvane {

namespace {

constexpr const char* kRoleProperty = "corvaneCombinedRole";

// A widget seen as a leaf: no children to walk into or hit.
class CombinedElement final : public QAccessibleWidget {
public:
    CombinedElement(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* combinedFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new CombinedElement(widget, QAccessible::Role(role.toInt()));
}

} // namespace

void combineForAccessibility(QWidget* widget, const QString& name, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(combinedFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
    widget->setAccessibleName(name);
}

} // namespace corvane
