/*
 * Attaches a QSignalSpy to each signal when constructed, and afterwards only reads or empties
 * those spies. Signals emitted before construction are therefore not seen.
 */
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

namespace corvane::test {

// Listens to every signal of the objects it is given and names those that fired, as
// "ClassName::signalName", once each, in the order first seen.
class SignalRecorder {
public:
    explicit SignalRecorder(std::initializer_list<const QObject*> objects) {
        for (const QObject* object : objects) {
            const QMetaObject* meta = object->metaObject();
            // Starting past QObject's own methods leaves out destroyed and objectNameChanged.
            // Signals from classes in between are kept, under the name of the object's own class.
            for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() != QMetaMethod::Signal)
                    continue;
                m_spies.push_back({QString::fromLatin1(meta->className()) + QStringLiteral("::") +
                                       QString::fromLatin1(method.name()),
                                   std::make_unique<QSignalSpy>(object, method)});
            }
        }
    }

    // Names come in the order of m_spies, by object and then by method index, whatever order the
    // signals fired in. Two objects of one class share a name, listed once.
    QStringList fired() const {
        QStringList names;
        for (const Spied& spied : m_spies)
            if (!spied.spy->isEmpty() && !names.contains(spied.name))
                names.append(spied.name);
        return names;
    }

    // Forgets the emissions but keeps listening, so a test can check one step at a time.
    void clear() {
        for (Spied& spied : m_spies)
            spied.spy->clear();
    }

private:
    struct Spied {
        QString name;
        // A QSignalSpy is a QObject and can't be moved, while the vector moves its elements as it
        // grows.
        std::unique_ptr<QSignalSpy> spy;
    };
    std::vector<Spied> m_spies;
};

} // namespace corvane::test
