#include "Model/ErrorDescription.h"

#include "HTTP/ClientError.h"
#include "HTTP/Transport.h"

namespace corvane {

QString describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::http::ClientError& failure) {
        return failure.description();
    } catch (const platform::http::TransportError& failure) {
        return failure.description();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace corvane
