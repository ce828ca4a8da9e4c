// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessaoAtual.h"

TSessao SessaoAtual;
