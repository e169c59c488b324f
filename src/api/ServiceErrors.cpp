/*
 * Turns an exception_ptr into text by rethrowing it and catching each known error type in turn. It
 * falls back to std::exception::what(), then to a fixed text for anything else.
 */
#include "api/ServiceErrors.h"

#include "api/BackgroundSessionManager.h"
#include "api/TransportError.h"
#include "records/ItemAPIError.h"
#include "records/PrintondemandAPIError.h"

namespace quillmoor::errors {

// The first matching handler wins. Any listed type that derives from std::exception must therefore
// stay above that handler, or its own description would not be used.
QString description(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PrintondemandAPIError& e) {
        return e.description();
    } catch (const ItemAPIError& e) {
        return e.description();
    } catch (const BackgroundSessionError& e) {
        return e.description();
    } catch (const TransportError& e) {
        return e.description();
    } catch (const AnswerCutAfterDone&) {
        return AnswerCutAfterDone::description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QString debugDescription(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PrintondemandAPIError& e) {
        return e.debugDescription();
    } catch (const ItemAPIError& e) {
        return e.debugDescription();
    } catch (const BackgroundSessionError& e) {
        // Only serverError is told apart here; every other kind is printed as
        // couldNotWriteTempFile with its underlying description.
        if (e.kind() == BackgroundSessionError::Kind::serverError)
            return QStringLiteral("BackgroundSessionError.serverError(") + QString::number(e.statusCode()) + u')';
        return QStringLiteral("BackgroundSessionError.couldNotWriteTempFile(\"") + e.underlyingDescription() +
               QStringLiteral("\")");
    } catch (const TransportError& e) {
        return e.caseText();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    // The fallback here is lowercase, unlike the "Unknown error" of description().
    return QStringLiteral("unknown error");
}

}  // namespace quillmoor::errors
