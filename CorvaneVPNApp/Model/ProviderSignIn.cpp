/*
 * Builds the provider operations that SignInFlow runs. Each factory captures guarded pointers to
 * the model and to its browser object in a lambda, and calling that lambda with a cancellation
 * token runs a coroutine. The coroutine waits for the provider's answer from signIn(), hands it to
 * the model's API to complete the sign-in, and returns the resulting step as a ProviderResult.
 */
#include "Model/ProviderSignIn.h"

#include "Model/AppModel.h"
#include "SignIn/AppleSignIn.h"
#include "SignIn/GoogleSignIn.h"
#include "SignIn/TaskCancelled.h"

#include "Facade/CorvaneVPNAPI.h"

#include <QPointer>

namespace corvane {

namespace {

QCoro::Task<SignInFlow::ProviderResult> appleOperation(QPointer<AppleSignIn> apple, QPointer<AppModel> model,
                                                       platform::http::CancellationToken cancellation) {
    // The operation can run long after it was built, so both pointers are tested before their
    // first use.
    if (!apple || !model)
        throw TaskCancelled();
    QCoro::Task<AppleSignIn::Result> signingIn = apple->signIn(model->api());
    const AppleSignIn::Result result = co_await std::move(signingIn);
    // The model can be destroyed while the browser step is suspended. From here on only the model
    // is used, so `apple` needs no second test.
    if (!model)
        throw TaskCancelled();
    QCoro::Task<SignInStep> completing =
        model->api().completeAppleWebSignIn(result.state, true, std::move(cancellation));
    SignInStep step = co_await std::move(completing);
    co_return SignInFlow::ProviderResult{std::move(step), result.givenName, result.familyName};
}

QCoro::Task<SignInFlow::ProviderResult> googleOperation(QPointer<GoogleSignIn> google,
                                                        QPointer<AppModel> model,
                                                        platform::http::CancellationToken cancellation) {
    if (!google || !model)
        throw TaskCancelled();
    QCoro::Task<std::pair<QString, QString>> signingIn = google->signIn(model->api());
    const std::pair<QString, QString> answer = co_await std::move(signingIn);
    if (!model)
        throw TaskCancelled();
    QCoro::Task<SignInStep> completing =
        model->api().completeGoogleSignIn(answer.first, answer.second, true, std::move(cancellation));
    SignInStep step = co_await std::move(completing);
    // Unlike the Apple path there is no name to hand over, so both name fields stay empty.
    co_return SignInFlow::ProviderResult{std::move(step), std::nullopt, std::nullopt};
}

} // namespace

SignInFlow::ProviderOperation appleSignIn(AppModel& model, AppleSignIn& apple) {
    // The pointers are passed by value and so copied into the coroutine's frame; the task does not
    // depend on this lambda staying alive.
    return [apple = QPointer<AppleSignIn>(&apple),
            model = QPointer<AppModel>(&model)](platform::http::CancellationToken cancellation) {
        return appleOperation(apple, model, std::move(cancellation));
    };
}

SignInFlow::ProviderOperation googleSignIn(AppModel& model, GoogleSignIn& google) {
    return [google = QPointer<GoogleSignIn>(&google),
            model = QPointer<AppModel>(&model)](platform::http::CancellationToken cancellation) {
        return googleOperation(google, model, std::move(cancellation));
    };
}

} // namespace corvane
