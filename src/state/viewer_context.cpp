/*
 * Builds the morph's inputs from the environment, state records and random generator.
 */
#include "state/viewer_context.h"

MorphInputs ViewerContext::MorphContext() const {
  return MorphInputs{Environment,          State.MotionObjects, State.FrameTime, State.MorphSpeed, State.GrabbedPoint,
                     State.MultiPassCount, Random};
}
