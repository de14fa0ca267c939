package com.jni.NativeJNI;

/** The host class that reports the view scale ratio. */
public final class NativeJNI {
  public native void getScaleRatio(float ratio);
}
