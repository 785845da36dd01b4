/*
 * Chooses the process-wide password store.
 */
#include "PasswordStore.h"

#include "SecretServiceStore.h"

namespace {

PasswordStore* g_installed = nullptr; // borrowed

} // namespace

PasswordStore& PasswordStore::current()
{
    // Constructed on the first call, even if an installed store is what gets returned.
    static SecretServiceStore real;
    return g_installed ? *g_installed : real;
}

PasswordStore* PasswordStore::install(PasswordStore* store)
{
    PasswordStore* previous = g_installed;
    g_installed = store;
    return previous;
}
