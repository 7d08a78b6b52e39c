/*
 * Hands out the single AppState, built on the first call to App.
 */
#include "app/AppState.h"

AppState& App()
{
    static AppState estado;
    return estado;
}
