#include "Keychain/SecretServiceKeychainItems.h"

#include <libsecret/secret.h>

namespace corvane::platform {

namespace {

// The schema name is stored with every item, so our items never match another program's.
const SecretSchema kSchema = {"corvane.keychain.GenericPassword",
                              SECRET_SCHEMA_NONE,
                              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"accessGroup", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};

// Values are bytes, not text.
constexpr const char* kContentType = "application/octet-stream";

qint32 statusOfCall(const GError* error) {
    if (error->domain == SECRET_ERROR) {
        switch (error->code) {
        case SECRET_ERROR_IS_LOCKED:
            return KeychainStatus::interactionNotAllowed;
        case SECRET_ERROR_NO_SUCH_OBJECT:
            return KeychainStatus::itemNotFound;
        case SECRET_ERROR_ALREADY_EXISTS:
            return KeychainStatus::duplicateItem;
        default:
            return KeychainStatus::serviceFailure;
        }
    }
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FAILED:
            return KeychainStatus::notAvailable;
        default:
            return KeychainStatus::serviceFailure;
        }
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED))
        return KeychainStatus::notAvailable;
    return KeychainStatus::serviceFailure;
}

// Runs one call in a main context of its own, drained at the end. GIO frees a D-Bus object's
// signal subscriptions from the context it was made in; a worker thread never runs its own, so
// without this every keyring read there would leave them behind.
class CallContext {
public:
    CallContext() : m_context(g_main_context_new()) { g_main_context_push_thread_default(m_context); }
    ~CallContext() {
        g_main_context_pop_thread_default(m_context);
        while (g_main_context_iteration(m_context, FALSE)) {
        }
        g_main_context_unref(m_context);
    }
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;

private:
    GMainContext* m_context;
};

// One call's connection to the Secret Service; libsecret shares it across the process.
class Connection {
public:
    Connection() {
        GError* error = nullptr;
        m_service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
        if (!m_service) {
            // No session bus at all, or it cannot be reached.
            m_status = KeychainStatus::notAvailable;
            g_clear_error(&error);
            return;
        }
        // GLib would end the whole program when the session bus goes away; we report it instead.
        g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(m_service)), FALSE);
    }
    ~Connection() { g_clear_object(&m_service); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SecretService* service() const { return m_service; }
    qint32 status() const { return m_status; }

    // Turns a failed call into its status; a lost connection is dropped so the next call reconnects.
    qint32 fail(GError* error) const {
        const qint32 status = statusOfCall(error);
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED) ||
            g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_DISCONNECTED))
            secret_service_disconnect();
        g_error_free(error);
        return status;
    }

private:
    CallContext m_call;
    SecretService* m_service = nullptr;
    qint32 m_status = KeychainStatus::success;
};

GHashTable* attributesOf(const KeychainQuery& query) {
    const QByteArray service = query.service.toUtf8();
    const QByteArray group = query.accessGroup.value_or(QString()).toUtf8();
    const QByteArray account = query.account.toUtf8();
    return secret_attributes_build(&kSchema, "service", service.constData(), "accessGroup", group.constData(),
                                   "account", account.constData(), nullptr);
}

// The matching items, or the status of a failed search.
struct Search {
    GList* items = nullptr;
    qint32 status = KeychainStatus::success;

    Search(const Connection& connection, const KeychainQuery& query, SecretSearchFlags flags) {
        GHashTable* attributes = attributesOf(query);
        GError* error = nullptr;
        items = secret_service_search_sync(connection.service(), &kSchema, attributes,
                                           SecretSearchFlags(SECRET_SEARCH_ALL | flags), nullptr, &error);
        g_hash_table_unref(attributes);
        if (error)
            status = connection.fail(error);
        else if (!items)
            status = KeychainStatus::itemNotFound;
    }
    ~Search() { g_list_free_full(items, g_object_unref); }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    bool anyLocked() const {
        for (GList* l = items; l; l = l->next)
            if (secret_item_get_locked(SECRET_ITEM(l->data)))
                return true;
        return false;
    }
};

SecretValue* valueOf(const QByteArray& data) {
    return secret_value_new(data.constData(), gssize(data.size()), kContentType);
}

} // namespace

qint32 SecretServiceKeychainItems::copyMatching(const KeychainQuery& query, QByteArray* data) {
    const Connection connection;
    if (connection.status() != KeychainStatus::success)
        return connection.status();
    const Search search(connection, query, SECRET_SEARCH_LOAD_SECRETS);
    if (search.status != KeychainStatus::success)
        return search.status;
    bool locked = false;
    for (GList* l = search.items; l; l = l->next) {
        SecretItem* item = SECRET_ITEM(l->data);
        if (secret_item_get_locked(item)) {
            locked = true;
            continue;
        }
        SecretValue* value = secret_item_get_secret(item);
        if (!value)
            continue;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        if (data)
            *data = QByteArray(bytes, qsizetype(length));
        secret_value_unref(value);
        return KeychainStatus::success;
    }
    // Found, but locked: not readable now, and not absent either.
    return locked ? KeychainStatus::interactionNotAllowed : KeychainStatus::serviceFailure;
}

qint32 SecretServiceKeychainItems::update(const KeychainQuery& query, const QByteArray& data) {
    const Connection connection;
    if (connection.status() != KeychainStatus::success)
        return connection.status();
    const Search search(connection, query, SECRET_SEARCH_NONE);
    if (search.status != KeychainStatus::success)
        return search.status;
    if (search.anyLocked())
        return KeychainStatus::interactionNotAllowed;
    SecretValue* value = valueOf(data);
    qint32 status = KeychainStatus::success;
    for (GList* l = search.items; l && status == KeychainStatus::success; l = l->next) {
        GError* error = nullptr;
        if (!secret_item_set_secret_sync(SECRET_ITEM(l->data), value, nullptr, &error))
            status = connection.fail(error);
    }
    secret_value_unref(value);
    return status;
}

qint32 SecretServiceKeychainItems::add(const KeychainQuery& query, const QByteArray& data) {
    const Connection connection;
    if (connection.status() != KeychainStatus::success)
        return connection.status();
    const Search search(connection, query, SECRET_SEARCH_NONE);
    if (search.status == KeychainStatus::success)
        return KeychainStatus::duplicateItem;
    if (search.status != KeychainStatus::itemNotFound)
        return search.status;

    GError* error = nullptr;
    SecretCollection* collection = secret_collection_for_alias_sync(
        connection.service(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    if (error)
        return connection.fail(error);
    if (!collection)
        return KeychainStatus::notAvailable;
    if (secret_collection_get_locked(collection)) {
        g_object_unref(collection);
        return KeychainStatus::interactionNotAllowed;
    }

    GHashTable* attributes = attributesOf(query);
    SecretValue* value = valueOf(data);
    // The Secret Service wants a label; the account names the item without revealing anything.
    const QByteArray label = query.account.toUtf8();
    // Replacing closes the gap since the search: a concurrent add never leaves two items.
    SecretItem* item = secret_item_create_sync(collection, &kSchema, attributes, label.constData(), value,
                                               SECRET_ITEM_CREATE_REPLACE, nullptr, &error);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    g_object_unref(collection);
    if (!item)
        return error ? connection.fail(error) : KeychainStatus::serviceFailure;
    g_object_unref(item);
    return KeychainStatus::success;
}

qint32 SecretServiceKeychainItems::remove(const KeychainQuery& query) {
    const Connection connection;
    if (connection.status() != KeychainStatus::success)
        return connection.status();
    const Search search(connection, query, SECRET_SEARCH_NONE);
    if (search.status != KeychainStatus::success)
        return search.status;
    if (search.anyLocked())
        return KeychainStatus::interactionNotAllowed;
    for (GList* l = search.items; l; l = l->next) {
        GError* error = nullptr;
        if (!secret_item_delete_sync(SECRET_ITEM(l->data), nullptr, &error)) {
            // Gone meanwhile is as good as deleted.
            if (g_error_matches(error, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT)) {
                g_error_free(error);
                continue;
            }
            return connection.fail(error);
        }
    }
    return KeychainStatus::success;
}

} // namespace corvane::platform
