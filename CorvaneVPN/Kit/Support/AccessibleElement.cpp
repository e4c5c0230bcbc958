/*
 * Changes how widgets appear to assistive technology. A role is left on the widget as a dynamic
 * property, and a factory registered with Qt reads it when the widget's accessible interface is
 * made; Qt then keeps that interface, so the property has to be there first. Labelling needs no
 * factory: it relies on a hidden buddy label.
 */
#include "Kit/Support/AccessibleElement.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace corvane {

namespace {

constexpr const char* kRoleProperty = "corvaneCombinedRole";
constexpr const char* kOwnRoleProperty = "corvaneOwnRole";

// A widget seen as a leaf: no children to walk into or hit.
class CombinedElement final : public QAccessibleWidget {
public:
    CombinedElement(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// Null leaves the widget to Qt's other factories, so unmarked ones keep their usual interface. The
// combined role is looked up first and wins when both are set.
QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (const QVariant role = widget->property(kRoleProperty); role.isValid())
        return new CombinedElement(widget, QAccessible::Role(role.toInt()));
    if (const QVariant role = widget->property(kOwnRoleProperty); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

void installRoleFactory() {
    // A local static is initialised once, so repeated calls register one factory.
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void combineForAccessibility(QWidget* widget, const QString& name, QAccessible::Role role) {
    installRoleFactory();
    widget->setProperty(kRoleProperty, int(role));
    widget->setAccessibleName(name);
}

void labelForAccessibility(QWidget* control, const QString& words) {
    // Made a sibling of the control because Qt searches there for the label whose buddy it is.
    auto* label = new QLabel(control->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setText(words);
    label->setBuddy(control);
    label->hide();
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installRoleFactory();
    widget->setProperty(kOwnRoleProperty, int(role));
}

} // namespace corvane
