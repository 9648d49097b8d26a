/*
 * Hands out the address of the socket layer's start-up record.
 */
#include "workstation/services/UiHelpers.h"

const corvane::SocketStartupRecord* GetSocketStartupData() { return &corvane::StartSockets(); }
