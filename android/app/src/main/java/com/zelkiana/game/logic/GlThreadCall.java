package com.zelkiana.game.logic;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.Executor;
import java.util.concurrent.TimeUnit;

/**
 * Runs a call on the GL thread and waits for it, bounded. {@code GLSurfaceView} draws no frame
 * after its {@code onPause}, so a pause only queued for the next frame would arrive together with
 * the resume; handed to the GL thread's event queue before {@code onPause} it runs at once, while
 * the surface is still there.
 */
public final class GlThreadCall {
  /** How long the UI thread waits for the GL thread (a frame in progress, a slow load). */
  public static final long WAIT_MILLIS = 1000;

  private GlThreadCall() {}

  /** Whether {@code call} ran within {@code timeoutMillis}; it may still run later when not. */
  public static boolean runAndWait(Executor glThread, Runnable call, long timeoutMillis) {
    final CountDownLatch done = new CountDownLatch(1);
    glThread.execute(
        () -> {
          try {
            call.run();
          } finally {
            done.countDown();
          }
        });
    try {
      return done.await(timeoutMillis, TimeUnit.MILLISECONDS);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
      return false;
    }
  }
}
