#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <utility>

namespace corvane {

// The item data of a menu entry for a value: enumerations as their underlying integer, so that a
// menu filled with `menuData(Appearance::dark)` finds the model's value again.
template <typename T> QVariant menuData(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return QVariant::fromValue(static_cast<std::underlying_type_t<T>>(value));
    else
        return QVariant::fromValue(value);
}

template <typename T> T fromMenuData(const QVariant& data) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(data.value<std::underlying_type_t<T>>());
    else
        return data.value<T>();
}

// How each kind of control shows a value and reports a person's change of it, however the change
// came: a click, the keyboard or assistive technology (which sets a box, a menu's item or a field's
// text directly). The control being set to show the model's value is told apart by the binding.
namespace BoundControl {

inline void show(QAbstractButton* button, bool on) {
    if (button->isChecked() != on)
        button->setChecked(on);
}
inline bool value(const QAbstractButton* button, std::type_identity<bool>) {
    return button->isChecked();
}
inline QMetaObject::Connection onPersonChange(QAbstractButton* button, QObject* context,
                                              std::function<void()> changed) {
    return QObject::connect(button, &QAbstractButton::toggled, context, std::move(changed));
}

template <typename T> void show(QComboBox* menu, const T& value) {
    const int index = menu->findData(menuData(value));
    if (menu->currentIndex() != index)
        menu->setCurrentIndex(index);
}
template <typename T> T value(const QComboBox* menu, std::type_identity<T>) {
    return fromMenuData<T>(menu->currentData());
}
inline QMetaObject::Connection onPersonChange(QComboBox* menu, QObject* context,
                                              std::function<void()> changed) {
    return QObject::connect(menu, &QComboBox::currentIndexChanged, context, std::move(changed));
}

inline void show(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}
inline QString value(const QLineEdit* field, std::type_identity<QString>) {
    return field->text();
}
inline QMetaObject::Connection onPersonChange(QLineEdit* field, QObject* context,
                                              std::function<void()> changed) {
    return QObject::connect(field, &QLineEdit::textChanged, context, std::move(changed));
}

} // namespace BoundControl

// The link between one control and one model value; a child of the control, so it goes with it.
class Binding : public QObject {
public:
    Binding(QObject* control, std::function<void()> show) : QObject(control), m_show(std::move(show)) {}

    // Shows the model's value on the control; what the control reports meanwhile is not the person's.
    void show() {
        m_showing = true;
        m_show();
        m_showing = false;
    }
    bool isShowing() const { return m_showing; }

private:
    std::function<void()> m_show;
    bool m_showing = false;
};

// Ties `control` to a model value in one statement: the control shows `read(model)` now and each
// time `changed` is announced, and a person's change of the control runs `write(model, value)`.
// Showing the model's value never writes it back, and after a write the control shows what the
// model then holds (a refused change springs back). Either side may go first: the link goes with
// the control, and a control whose model has gone writes nothing.
//
//     bind(killSwitch, &prefs, &Preferences::killSwitchChanged, &Preferences::killSwitch,
//          &Preferences::setKillSwitch);
template <typename Control, typename Model, typename Signal, typename Read, typename Write>
Binding* bind(Control* control, Model* model, Signal changed, Read read, Write write) {
    using Value = std::remove_cvref_t<std::invoke_result_t<Read, const Model&>>;
    const QPointer<Model> side(model);
    auto* binding = new Binding(control, [control, side, read] {
        if (side)
            BoundControl::show(control, Value(std::invoke(read, std::as_const(*side))));
    });
    QObject::connect(model, changed, binding, [binding] { binding->show(); });
    BoundControl::onPersonChange(control, binding, [binding, control, side, write] {
        if (binding->isShowing() || !side)
            return;
        // The write may take the control, and this link with it, away.
        const QPointer<Binding> alive(binding);
        std::invoke(write, *side, BoundControl::value(control, std::type_identity<Value>()));
        if (alive)
            binding->show();
    });
    binding->show();
    return binding;
}

} // namespace corvane
