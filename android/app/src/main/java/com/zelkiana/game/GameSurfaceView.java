package com.zelkiana.game;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import com.zelkiana.engine.EngineNatives;
import com.zelkiana.game.logic.TouchForwarder;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The game's surface: GLES 2, RGBA 8888, depth 24, stencil 8. Its GL thread is the engine
 * thread; touches go from the UI thread straight to the natives, which queue them.
 */
final class GameSurfaceView extends GLSurfaceView {
  /** After each frame: whether the game wants the back key now. */
  interface BackWanted {
    void update(boolean wanted);
  }

  GameSurfaceView(Context context, BackWanted backWanted) {
    super(context);
    setEGLContextClientVersion(2);
    setEGLConfigChooser(8, 8, 8, 8, 24, 8);
    // The engine remakes its GL objects when the context is lost, so none is kept.
    setPreserveEGLContextOnPause(false);
    setRenderer(new Renderer() {
      @Override
      public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        EngineNatives.surfaceCreated();
      }

      @Override
      public void onSurfaceChanged(GL10 unused, int width, int height) {
        EngineNatives.surfaceChanged(width, height);
      }

      @Override
      public void onDrawFrame(GL10 unused) {
        EngineNatives.drawFrame();
        backWanted.update(EngineNatives.wantsBackKey());
      }
    });
  }

  @Override
  public boolean onTouchEvent(MotionEvent event) {
    int count = event.getPointerCount();
    int[] ids = new int[count];
    float[] xs = new float[count];
    float[] ys = new float[count];
    for (int i = 0; i < count; ++i) {
      ids[i] = event.getPointerId(i);
      xs[i] = event.getX(i);
      ys[i] = event.getY(i);
    }
    return TouchForwarder.forward(event.getActionMasked(), event.getActionIndex(), ids, xs, ys,
        EngineNatives::touch);
  }
}
