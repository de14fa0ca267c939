// Every concrete action and easing in one include.
#pragma once

#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/fade.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/actions/skew.h"
#include "engine/actions/spawn.h"
