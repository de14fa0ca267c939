package com.zelkiana.test;

/**
 * What GLSurfaceView does for the app, made by the test binary's natives: an EGL context (RGBA
 * 8888, depth 24, stencil 8, GLES 2) current on the calling thread, destroyed on request, and
 * the surface's pixels read back.
 */
final class TestSurface {
  private TestSurface() {}

  static native boolean createContext(int width, int height);

  static native void destroyContext();

  /** RGBA, bottom row first. */
  static native byte[] readPixels();
}
