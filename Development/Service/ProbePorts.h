#pragma once

// The locations' latency probes: one UDP port on 127.0.0.1 per location, each answering the probe
// request after its own delay with its own load, so that the smart choice has something to choose.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QUdpSocket;

namespace corvane::development {

class ProbePorts : public QObject {
    Q_OBJECT
public:
    explicit ProbePorts(QObject* parent = nullptr);
    ~ProbePorts() override;

    // The port that answers for the location; 0 when none could be opened.
    quint16 open(std::chrono::milliseconds delay, quint8 load);

private:
    void read(QUdpSocket* socket, std::chrono::milliseconds delay, quint8 load);
};

} // namespace corvane::development
